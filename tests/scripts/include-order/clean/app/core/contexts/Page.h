#pragma once

#include "app/core/Root.h"
#include "app/records/Record.h"
