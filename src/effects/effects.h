// Everything of the effects subsystem in one include: particle effects and
// every visual effect object with its creation functions.
//
//   TEmitter::Create(x, y, effect or "EFFECT_ID", under)   particle emitter
//   TFade::Create(alpha, speed, max_alpha)                  full-screen veil
//   TImpulse::CreateImpulse(scale, attenuation, speed, started)
//   TScreenShake::CreateScreenShake(amount, attenuation)
//   TAlarm::Create(state, speed)
//   TFlash::CreateFlash(x, y, scale, alpha, colour, speed, fading)
//   TFlyingChar::CreateFlyingText(text, x, y, time, velocity, font, mode, flag, sound)
//   TAdvancedMessageLabel::CreateLabel(text, x, y, font, colour)
//   TAdvancedMessageLabel::CreateLabel2(text, x, y, font, colour, scale, target, speed)
//   TCount::CreateCount(x, y, start, target, font, speed, centred, over, drawable)
//   TChainLights::CreateChain(x1, y1, x2, y2, lamps, step x 10 ms)
//   TElectro::Create(x1, y1, x2, y2), TBlockElectro::Create(block1, block2, evil)
//   TLight (owner-held): Init(block, colour), Init2(x, y, colour, scale, pulse)
//   TCloud::Create(x, y, front, shadow), TFish::Create(x, y, dir)
//   TRing::Create(block), TStaticRing::Create(x, y, speed, alpha_speed)
//   TResizer::Create(block, speed, amount), TPulser::Create(block, speed, amount)
//   TBoxExplode::Create(x, y), TCreature::Create(image, x, y)
//   TBlink::Create(x, y), TStone::Create(image, x, y, mx, my, speed, lifetime)
//   TEvilSmoke::Create(block), TFreezeEffect::Create(block),
//   TVillageEvilSmoke::Create(villager, village emitters)
//   TTimeFreeze::Create(lifetime), TSkipMove::Create(), THurry::Create(),
//   TShowBrownie::Create(), TQuakeEffect::Create()
//   TBuildingProgress::Create(x, y), TBlinker::Create(type, x, y, state, count, speed)
//   TGeysir::Create(x, y), TCampFire::Create(x, y) (village-held)
//   TScroll::Create(upgrade), TCreatureScroll::Create(villager, font)
#pragma once

#include "effects/alarm.h"
#include "effects/banners.h"
#include "effects/blink.h"
#include "effects/block_smoke.h"
#include "effects/box_explode.h"
#include "effects/building_progress.h"
#include "effects/camp_fire.h"
#include "effects/chain_lights.h"
#include "effects/cloud.h"
#include "effects/count.h"
#include "effects/creature.h"
#include "effects/effect.h"
#include "effects/effect_resources.h"
#include "effects/effects_env.h"
#include "effects/electro.h"
#include "effects/emitter.h"
#include "effects/fade2.h"
#include "effects/fish.h"
#include "effects/flash.h"
#include "effects/flying_char.h"
#include "effects/geysir.h"
#include "effects/image_container.h"
#include "effects/light.h"
#include "effects/message_label.h"
#include "effects/resizer.h"
#include "effects/ring.h"
#include "effects/screen_shake.h"
#include "effects/scroll.h"
#include "effects/stone.h"
#include "effects/visual_target.h"
#include "effects/visuals.h"
