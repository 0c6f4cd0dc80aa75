#include "frmHighscore.h"
