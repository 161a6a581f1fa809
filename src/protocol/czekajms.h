#pragma once
// Precise millisecond wait used between frames and by the retrying entry points.
void CzekajMs(int milisekundy);
