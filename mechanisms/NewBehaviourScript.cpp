#include "mechanisms/NewBehaviourScript.h"
