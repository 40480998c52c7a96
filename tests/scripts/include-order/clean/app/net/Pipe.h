#pragma once

#include "app/base/Floor.h"
#include "app/records/Record.h"
