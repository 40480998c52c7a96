#pragma once

#include "app/search/Listen.h"
