#pragma once
// Where the companions that outlive a map load (pet with its equipment, familiar, android) are put
// once the avatar has arrived: at the avatar after LOAD MAP, just above it after a portal.
// Each is left falling, so that it finds its ground in the new map.

// After LOAD MAP: every companion at (AX, AY).
void PlaceCompanionsAtLoad(float AX, float AY);
// After a portal: the pet and the familiar at (AX, AY - 50), the android at (AX, AY).
void PlaceCompanionsAtPortal(float AX, float AY);
