#pragma once
// The animation module: animation controllers from data (Animator, AnimatorController) and particle
// effects (ParticleSystem). Needs core, and the drawing contract of platform/gfx/Renderable.h only.
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/Tintable.h"

namespace qb {}  // namespace qb
