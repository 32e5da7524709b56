#pragma once
// The avatar previews of one frame: while the avatar builder or the character-info window needs
// them, the avatar with its item and set effects is drawn into the avatar preview target at its
// screen place, and the builder's two panels show regions of it (the second one only on the
// builder's export page, with the crop outlined).
#include "core/GameCanvas.h"

class TAvatarForm;

// Whether the previews are drawn this frame.
bool AvatarPreviewsWanted(const TAvatarForm* Builder);
// Draws the avatar with its item and set effects into the avatar preview target at its screen
// place; false when there is nothing to draw with (no scene, target or device).
bool DrawAvatarTarget();
// One frame of the previews (nothing when they are not wanted). Checker: the 512 x 512
// checkerboard drawn behind the panels' pictures.
void RenderAvatarPreviews(TAvatarForm* Builder, TTexture Checker);
