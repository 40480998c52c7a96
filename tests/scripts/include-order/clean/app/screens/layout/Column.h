#pragma once

#include "app/screens/Screen.h"
#include "app/search/Listen.h"
