#include "mechanisms/TanMovement.h"
