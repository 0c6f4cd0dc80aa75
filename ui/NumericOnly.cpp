#include "NumericOnly.h"
