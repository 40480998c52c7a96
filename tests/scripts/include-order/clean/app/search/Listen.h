#pragma once

#include "app/net/Pipe.h"
