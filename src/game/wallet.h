// TWallet: the player's coins, one number that the level, the village and
// the save file all read and change. It also remembers what the current
// stage started with, so that a retry of the stage gives back what the
// failed try earned.
#pragma once

namespace velmora {

class TWallet {
 public:
  // The coins held now.
  int Coins() const { return coins_; }
  // What the current stage started with.
  int StageStart() const { return stageStart_; }

  // Takes `amount` (>= 0) when the wallet holds it; false (nothing taken)
  // otherwise.
  bool Spend(int amount) {
    if (amount < 0 || amount > coins_) return false;
    coins_ -= amount;
    return true;
  }
  // Adds `amount` (negative amounts are ignored; the sum saturates).
  void Earn(int amount) {
    if (amount <= 0) return;
    coins_ = amount > kMaxCoins - coins_ ? kMaxCoins : coins_ + amount;
  }
  // Sets the coins outright (a loaded save, the airship's landing); the
  // stage start follows.
  void Set(int coins) { coins_ = stageStart_ = coins < 0 ? 0 : coins; }
  // A stage begins: what it starts with is what is held now.
  void BeginStage() { stageStart_ = coins_; }
  // A retry: back to what the stage started with.
  void RestoreStageStart() { coins_ = stageStart_; }

  static constexpr int kMaxCoins = 2000000000;

 private:
  int coins_ = 0;
  int stageStart_ = 0;
};

}  // namespace velmora
