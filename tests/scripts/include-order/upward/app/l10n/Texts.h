#pragma once

#include "app/telemetry/Events.h"
