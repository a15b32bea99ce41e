/*
 * Fetches the hooks from the runtime's game state and treats an unset popup hook as no popup.
 */
#include "board/board_hooks.h"

#include "platform/core/runtime.h"

BoardHooks& boardHooks(Runtime& runtime) {
  return runtime.game().part<BoardHooks>();
}

bool boardPopupOpen(Runtime& runtime) {
  const std::function<bool()>& open = boardHooks(runtime).popupOpen;
  return open && open();
}
