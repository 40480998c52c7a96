#pragma once

#include "app/base/Floor.h"
