#include "app/l10n/Texts.h"
