// Video memory at segment A000h: 64 KB of addresses, each naming one byte
// in each of the four planes. Every access goes through the VGA's latches,
// Map Mask, Read Map Select, Graphics Mode, Data Rotate and Bit Mask exactly
// as the card does; addresses wrap at 64 KB.
//
// The block forms are what a `rep movsb` or `rep stosw` does (the same
// effect as the byte loop), made fast for the register states the programs
// draw in.
#pragma once
#include "pc/types.h"

byte vmem_read(word addr);  // loads the four latches
void vmem_write(word addr, byte value);

// rep movsb inside video memory: for i in 0..count-1, read src+i, write dst+i.
void vmem_movsb(word dst, word src, dword count);
// rep movsb from main memory into video memory.
void vmem_store(word dst, const byte* src, dword count);
// The same, leaving the addresses whose source byte is 0 untouched (the
// transparent sprite row: a byte copy with a zero test).
void vmem_store_nz(word dst, const byte* src, dword count);
// vmem_store_nz for row r = 0..rows-1 from src + r*src_pitch to
// dst + r*dst_pitch (wrapping at 64 KB), in that order: a sprite block.
void vmem_store_nz_rows(word dst, word dst_pitch, const byte* src, dword src_pitch, dword count, dword rows);
// rep stosw: count words (low byte first) from dst.
void vmem_stosw(word dst, word value, dword count);
// The pixel loop of the unchained mode, brought through the latches: for
// each of the count pixels, map mask << 16 | address, outpw(3C4h, map mask
// << 8 | 02h), vmem_read(address), vmem_write(address, value).
void vmem_pixels_through_latches(const dword* pixels, dword count, byte value);
