#pragma once

class TwDIB;

// The EXIF orientation of a photo: how the stored pixels must be turned or mirrored to be
// seen the way a camera's viewer shows them. 1 is "as stored"; 2 mirrors left to right;
// 3 turns half round; 4 mirrors top to bottom; 5 mirrors along the main diagonal
// (transposes); 6 turns a quarter clockwise; 7 mirrors along the other diagonal; 8 turns a
// quarter counter-clockwise.
//
// Threading: reentrant; the image is the caller's.

// Turns `image` (24-bit) upright by `orientation`: a lossless rearrangement of its pixels.
// 1 and any value outside 1..8 leave it as it is. 2, 3 and 4 work in place; 5 to 8 swap
// width and height and need a second picture, which the memory budget must allow. False,
// with the image as it was, when that memory cannot be had or the image is not 24-bit.
bool TurnUpright(int orientation, TwDIB* image);
