#pragma once
// Who plays each of the show's nine roles, read from the player's casting
// the way the casting screen reads it, so that the screen and the floor
// agree. A stored actor plays its role when the game has the actor's record,
// the player has met the actor (its studio is reached) and no role read
// before has that actor already; the roles open at the player's reach are
// read first, in role order, then the others. Any other stored value leaves
// the role uncast, as a role never cast is, and an uncast role is played by
// the actor its casting would give it: its default actor (the role record's
// own), or, when another role has that face, the first actor met that no
// other role has.

#include <array>

#include "razu5/application/swt_string.h"

class clsPlayer;
class gmSpindrell;

struct gmRoleCast {
  enum eWhy {
    CAST,        // the stored actor plays it
    NEVER_CAST,  // nothing stored
    NO_RECORD,   // the stored number is no actor of the game
    NOT_MET,     // the stored actor's studio is not reached yet
    TWICE,       // the stored actor already plays `otherRole`
  };
  int stored = -1;
  eWhy why = NEVER_CAST;
  int otherRole = -1;
  // Who plays the role: the stored actor, or the uncast role's actor.
  int actor = -1;
  // The role's studio is reached: the casting screen shows it open.
  bool open = false;

  bool damaged() const { return why == NO_RECORD || why == NOT_MET || why == TWICE; }
  // Why a damaged role is uncast, of its stored actor: "who is not met yet".
  swtString reason() const;
};

class gmCast {
 public:
  static const int kRoles = 9;
  // The default actor of each role id, which the casting gives an open role
  // nobody cast before a level.
  static const int kDefaultActor[kRoles];

  // The player's casting at a reach of studios (the larger of the current
  // location and the furthest the player went). Without a game every role
  // is uncast and played by its default actor.
  gmCast(gmSpindrell* game, clsPlayer* player, int reach);
  // The casting at the player's reach: the larger of the current location
  // and the furthest location the player went.
  static gmCast atReach(gmSpindrell* game, clsPlayer* player);
  static int reachOf(gmSpindrell* game, clsPlayer* player);

  // Role ids outside 0-8 are none of the show's: never cast, no actor.
  const gmRoleCast& role(int id) const;

 private:
  std::array<gmRoleCast, kRoles> mRoles;
  gmRoleCast mNone;
};
