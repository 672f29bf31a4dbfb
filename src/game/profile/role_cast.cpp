#include "game/profile/role_cast.h"

#include <algorithm>

#include "game/gm_spindrell.h"
#include "game/profile/cls_player.h"

const int gmCast::kDefaultActor[kRoles] = {0, 4, 5, 2, 3, 6, 1, 7, 8};

gmCast::gmCast(gmSpindrell* game, clsPlayer* player, int reach) {
  auto met = [game, reach](int actor) {
    const dtActors* record = game ? game->getDataActor(actor) : nullptr;
    return record && record->startLocation <= reach;
  };
  // Whom a role is given when nobody cast it: its record's actor, the
  // casting's default without a record.
  int defaults[kRoles];
  for (int r = 0; r < kRoles; ++r) {
    gmRoleCast& role = mRoles[size_t(r)];
    role.stored = player ? player->getActorFromRol(r) : -1;
    const dtRoles* record = game ? game->getDataRol(r) : nullptr;
    role.open = record && record->startLocation <= reach;
    defaults[r] = record && record->actorId >= 0 && record->actorId < kRoles ? record->actorId : kDefaultActor[r];
  }
  // Who has a face already: the open roles decide first, as on the screen,
  // where a closed role seats nobody.
  bool taken[kRoles] = {};
  for (bool open : {true, false}) {
    for (int r = 0; r < kRoles; ++r) {
      gmRoleCast& role = mRoles[size_t(r)];
      if (role.open != open || role.stored == -1) continue;
      if (role.stored < 0 || role.stored >= kRoles || !game || !game->getDataActor(role.stored)) {
        role.why = gmRoleCast::NO_RECORD;
      } else if (!met(role.stored)) {
        role.why = gmRoleCast::NOT_MET;
      } else if (taken[role.stored]) {
        role.why = gmRoleCast::TWICE;
        for (int other = 0; other < kRoles; ++other) {
          const gmRoleCast& first = mRoles[size_t(other)];
          if (first.why == gmRoleCast::CAST && first.actor == role.stored) role.otherRole = other;
        }
      } else {
        role.why = gmRoleCast::CAST;
        role.actor = role.stored;
        taken[role.stored] = true;
      }
    }
  }
  // The uncast roles' faces: each role's default actor unless a role has
  // that face already, else the first actor met, then any, whom no role has.
  for (int r = 0; r < kRoles; ++r) {
    gmRoleCast& role = mRoles[size_t(r)];
    if (role.why == gmRoleCast::CAST || taken[defaults[r]]) continue;
    role.actor = defaults[r];
    taken[role.actor] = true;
  }
  for (int r = 0; r < kRoles; ++r) {
    gmRoleCast& role = mRoles[size_t(r)];
    for (int pass = 0; pass < 2 && role.actor == -1; ++pass) {
      for (int actor = 0; actor < kRoles && role.actor == -1; ++actor) {
        if (!taken[actor] && (pass == 1 || met(actor))) role.actor = actor;
      }
    }
    if (role.actor != -1) taken[role.actor] = true;
  }
}

int gmCast::reachOf(gmSpindrell* game, clsPlayer* player) {
  const int current = game ? game->getLocationData()->id : -1;
  return std::max(current, player ? player->getMaxLocation() : 0);
}

gmCast gmCast::atReach(gmSpindrell* game, clsPlayer* player) { return gmCast(game, player, reachOf(game, player)); }

swtString gmRoleCast::reason() const {
  switch (why) {
    case NO_RECORD:
      return swtString("who has no actor record");
    case NOT_MET:
      return swtString("who is not met yet");
    case TWICE:
      return swtString::getFormatted("who already plays role %i", otherRole);
    default:
      return swtString();
  }
}

const gmRoleCast& gmCast::role(int id) const {
  if (id < 0 || id >= kRoles) return mNone;
  return mRoles[size_t(id)];
}
