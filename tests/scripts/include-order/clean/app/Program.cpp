#include "app/Program.h"

#include "app/core/Root.h"
#include "app/screens/layout/Column.h"
