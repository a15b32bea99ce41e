#pragma once
#include <string>
#include <string_view>

#include "screens/popup.h"

// The store review prompt: a title and five stars in a popup without a button. A press on a
// star raises user event 0, which writes "Review.dat" and opens the store's review prompt; a
// press outside closes it. Once "Review.dat" exists, the popup removes itself at creation.
class Popup_Review : public Popup {
 public:
  static constexpr double kStarScale = 0.5;
  static constexpr double kStarReach = 70;    // a press this near a star's centre hits it
  static constexpr double kTitleAbove = 200;  // the title's centre above the popup's centre

  std::string_view kind() const override { return "Popup_Review"; }
  void onCreate() override;
  void onStep() override;
  // The title in the popup's colour on the white frame, as every popup's title, and the stars
  // in their own gold.
  void onDrawGui() override;
  // Its title and stars live on the GUI layer, which does not zoom: it opens at full size.
  double openingScale() const override { return 1; }

  // Carries out the review, then closes the popup.
  void userEvent0();

  // The stars' offsets from the popup's centre, in pixels of the GUI layer, y down.
  struct Offset {
    double dx, dy;
  };
  static constexpr Offset kStars[5] = {{180, -50}, {-180, -50}, {90, -60}, {-90, -60}, {0, -70}};
};

// The popup's title in a language of the table; English for any other code. Kept apart from
// the shared text table, whose `review_us` stays without text.
std::string_view reviewPopupTitle(std::string_view languageCode);
