#include "board/demonstration.h"

DemonstrationReloadHook& demonstrationReloadHook() {
  static DemonstrationReloadHook hook;
  return hook;
}

PopupOpenQuery& popupOpenQuery() {
  static PopupOpenQuery query;
  return query;
}

bool boardPopupOpen() {
  const PopupOpenQuery& q = popupOpenQuery();
  return q && q();
}
