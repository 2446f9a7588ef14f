#include "listing/TrackListing.h"
