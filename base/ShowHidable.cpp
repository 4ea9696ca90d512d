#include "base/ShowHidable.h"

#include "platform/scene/TypeRegistry.h"

// Both families, so that plain panels and waiting calls can be named in scene files and
// cloned with their objects.
template class BasicLateCall<GamePanelFamily>;
template class BasicLateCall<Tavrin::Store::StorePanelFamily>;
template class BasicShowHidable<GamePanelFamily>;
template class BasicShowHidable<Tavrin::Store::StorePanelFamily>;

ENGINE_REGISTER_COMPONENT(LateCall, "LateCall");
ENGINE_REGISTER_COMPONENT(Tavrin::Store::LateCall, "Tavrin.Store.LateCall");
ENGINE_REGISTER_COMPONENT(ShowHidable, "ShowHidable");
ENGINE_REGISTER_COMPONENT(Tavrin::Store::ShowHidable, "Tavrin.Store.ShowHidable");
