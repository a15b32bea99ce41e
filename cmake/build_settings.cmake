# Build settings the credits and settings popups show, for the desktop and the browser builds
# alike. The defaults are placeholders: set them for a release (README, "Building").
set(ZERINDEL_PRIVACY_URL "https://example.org/zerindel/privacy" CACHE STRING "Privacy policy page (placeholder)")
set(ZERINDEL_CREDIT_MANAGER "Zerindel team" CACHE STRING "Credited project manager (placeholder)")
set(ZERINDEL_CREDIT_PROGRAMMER "Zerindel team" CACHE STRING "Credited programmer (placeholder)")
set(ZERINDEL_CREDIT_ART "Zerindel team" CACHE STRING "Credited artist (placeholder)")
set(ZERINDEL_CREDIT_FIGURES "Zerindel team;Zerindel players" CACHE STRING "The two credited figure makers, separated by ; (placeholder)")
list(GET ZERINDEL_CREDIT_FIGURES 0 ZERINDEL_CREDIT_FIGURES_1)
list(LENGTH ZERINDEL_CREDIT_FIGURES figure_names)
if(figure_names GREATER 1)
  list(GET ZERINDEL_CREDIT_FIGURES 1 ZERINDEL_CREDIT_FIGURES_2)
else()
  set(ZERINDEL_CREDIT_FIGURES_2 "")
endif()

# Hands the settings to the target that compiles the popups.
function(zerindel_build_settings target)
  target_compile_definitions(${target} PRIVATE
    ZERINDEL_PRIVACY_URL="${ZERINDEL_PRIVACY_URL}"
    ZERINDEL_CREDIT_MANAGER="${ZERINDEL_CREDIT_MANAGER}"
    ZERINDEL_CREDIT_PROGRAMMER="${ZERINDEL_CREDIT_PROGRAMMER}"
    ZERINDEL_CREDIT_ART="${ZERINDEL_CREDIT_ART}"
    ZERINDEL_CREDIT_FIGURES_1="${ZERINDEL_CREDIT_FIGURES_1}"
    ZERINDEL_CREDIT_FIGURES_2="${ZERINDEL_CREDIT_FIGURES_2}")
endfunction()
