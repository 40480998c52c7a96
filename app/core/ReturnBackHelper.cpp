#include "app/core/ReturnBackHelper.h"

#include "app/core/QuorinManager.h"

namespace quorin {

void ReturnBackHelper::OnClick()
{
    QuorinManager::Instance().Back();
}

} // namespace quorin
