/*
 * Passes the view components to the registration macro; ErrorView is declared in WaitingView.h.
 */
#include "engine/core/ComponentRegistry.h"
#include "ui/AnimateView.h"
#include "ui/BounceInOutView.h"
#include "ui/TouchToCloseMask.h"
#include "ui/WaitingView.h"

PAIRFALL_COMPONENT(BounceInOutView)
PAIRFALL_COMPONENT(AnimateView)
PAIRFALL_COMPONENT(TouchToCloseMask)
PAIRFALL_COMPONENT(WaitingView)
PAIRFALL_COMPONENT(ErrorView)
