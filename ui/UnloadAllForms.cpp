#include "UnloadAllForms.h"
