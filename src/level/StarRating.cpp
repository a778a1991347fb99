/*
 * Rates a run purely from its arguments, with both limits inclusive.
 */
#include "level/StarRating.h"

#include <algorithm>

float StarRating::ParSeconds(std::int32_t findsNeeded) {
  // Three finds give 15 + 12 * 3 = 51 seconds; a negative count is taken as 0.
  return kParSecondsBase + kParSecondsPerFind * static_cast<float>(std::max(findsNeeded, 0));
}

std::int32_t StarRating::Earned(float seconds, std::int32_t wrongTaps, std::int32_t findsNeeded) {
  std::int32_t stars = 1;
  if (seconds <= ParSeconds(findsNeeded)) ++stars;
  if (wrongTaps <= kWrongTapsAllowed) ++stars;
  return stars;
}
