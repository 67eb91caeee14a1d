#include "SessionTest.h"
