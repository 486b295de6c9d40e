# The anchor of the window figures: a DOS program that redraws the whole
# mode-13h screen at every vertical retrace (70 Hz) until a key is pressed.
# Assembled by window_cost.sh into REDRAW.COM for DOSBox.
.code16
.text
.globl _start
_start:
    mov $0x13, %ax
    int $0x10
    mov $0xA000, %ax
    mov %ax, %es
    xor %bx, %bx
1:  mov $0x3DA, %dx
2:  in %dx, %al
    test $8, %al
    jnz 2b
3:  in %dx, %al
    test $8, %al
    jz 3b
    xor %di, %di
    mov $32000, %cx
    mov %bx, %ax
    rep stosw
    inc %bx
    mov $1, %ah
    int $0x16
    jz 1b
    mov $3, %ax
    int $0x10
    mov $0x4C00, %ax
    int $0x21
