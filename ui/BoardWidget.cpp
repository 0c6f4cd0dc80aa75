#include "BoardWidget.h"
