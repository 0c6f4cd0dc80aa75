#include "frmCustom.h"
