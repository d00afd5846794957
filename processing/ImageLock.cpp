#include "ImageLock.h"

// Constructed with the program's static objects, before the application starts.
std::recursive_mutex imageLock;
