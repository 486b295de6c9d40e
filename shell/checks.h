// The start-up checks both programs run, in this order, on the text screen.
#pragma once

struct info;  // the VBE controller information block

void isVGA();
int specVESA(info* block);
void whichDOS();
void chkspd();
void chkmem();
