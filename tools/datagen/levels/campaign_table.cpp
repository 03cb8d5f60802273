// The campaign design table. One line per level: stage, goal, colours, time,
// the starting pile and the mechanics it uses. Mechanics arrive one at a
// time (the note of each row says what is new), the early levels are small,
// and every few levels a lighter "breather" follows a hard one.
//
// Stages follow the stage table of the level notes: levels 1-20 two per
// stage, 21-26 two per stage (11-13), 27 alone (14), 28-29 (15), 30 alone
// (16), 31-32 (17; 32 plays on the snow background but stays a desert level),
// 33-64 two per stage (18-33), 65 alone (34), 66-67 the finale (35).
//
// Pile shapes: one digit per column of the field (9 columns, left to
// right), the number of creatures stacked in it at the start.
#include "levels/campaign.h"

namespace velmora::datagen {

namespace {

struct Row {
  LevelSpec s;
  Row(int num, int stage, int type, int colours, int time_s, const char* shape, const char* note) {
    s.num = num;
    s.stage = stage;
    s.type = type;
    s.colours = colours;
    s.time = time_s * 1000;
    s.shape = shape;
    s.note = note;
    s.seed = 1000u + (uint32_t)num * 7919u;
    s.theme = num <= 10 ? Theme::Oasis : num <= 20 ? Theme::Workshop : num <= 31 ? Theme::EvilDesert
            : num <= 32 ? Theme::Dunes : num <= 46 ? Theme::Pines : num <= 56 ? Theme::IceCave
            : num <= 65 ? Theme::Aurora : Theme::EvilSnow;
  }
  Row& Theme_(Theme t) { s.theme = t; return *this; }
  Row& Armour(int a1, int a2 = 0, int a3 = 0) { s.armour1 = a1; s.armour2 = a2; s.armour3 = a3; return *this; }
  Row& Waves(int gentime, int release, int parazite = 0) {
    s.gentime = gentime; s.release = release; s.parazite = parazite; return *this;
  }
  Row& Parasites(int n) { s.parasites = n; return *this; }
  Row& Bonus(std::initializer_list<int> b, int money = 0) { s.bonuses = b; s.chest_money = money; return *this; }
  Row& Boss(int kind, double scale = 0) { s.boss = kind; s.boss_scale = scale; return *this; }
  Row& Floor(double dy) { s.floor_dy = dy; return *this; }
  Row& Trolleys(std::initializer_list<int> stays_s, const char* shape) {
    for (int t : stays_s) s.trolleys.push_back(t * 1000);
    s.trolley_shape = shape;
    return *this;
  }
  Row& Bricks(int rows, int hp) { s.brick_rows = rows; s.brick_hp = hp; return *this; }
  Row& Obstacles(int n, int hp, int parasite = 0, int first_id = 1) {
    s.obstacles = n; s.obstacle_hp = hp; s.parasite_obstacle = parasite; s.obstacle_id = first_id; return *this;
  }
  Row& Moving(int n) { s.moving = n; return *this; }
  Row& Water(int level) { s.water = level; return *this; }
  Row& Seed(uint32_t seed) { s.seed = seed; return *this; }
};

std::vector<LevelSpec> Make() {
  std::vector<Row> r;
  // --- Desert island -------------------------------------------------------
  // Stage 1: the crane and matching three.
  r.push_back(Row(1, 1, 1, 2, 90, "000222000", "first steps: six creatures, two colours"));
  r.push_back(Row(2, 1, 1, 3, 100, "002222200", "a third colour"));
  // Stage 2: taller piles.
  r.push_back(Row(3, 2, 1, 3, 110, "012232210", "a real pile: dig from the top"));
  r.push_back(Row(4, 2, 1, 3, 110, "012303210", "two piles with a gap between them"));
  // Stage 3: trolleys.
  r.push_back(Row(5, 3, 1, 3, 120, "000000000", "trolleys: clear each bin before it leaves")
                  .Trolleys({40, 40}, "4|4"));
  r.push_back(Row(6, 3, 1, 3, 130, "000000000", "three trolleys, fuller bins")
                  .Trolleys({35, 35, 35}, "4|5|4"));
  // Stage 4: waves.
  r.push_back(Row(7, 4, 2, 3, 150, "001111100", "waves: creatures arrive down the chute")
                  .Waves(6000, 10));
  r.push_back(Row(8, 4, 4, 3, 150, "012222210", "clear the stage while waves keep coming")
                  .Waves(6000, 7));
  // Stage 5: armour and the first bonus.
  r.push_back(Row(9, 5, 1, 3, 130, "012232210", "armour: plated creatures need two matches").Armour(2));
  r.push_back(Row(10, 5, 1, 4, 140, "122232221", "the explosion bonus and a coin chest")
                  .Armour(1).Bonus({1, 2}, 50));
  // Stage 6: the moving floor, then a breather.
  r.push_back(Row(11, 6, 1, 3, 140, "122222221", "the floor rises: keep the pile low").Floor(-0.004));
  r.push_back(Row(12, 6, 1, 3, 100, "002323200", "breather: a small pile and a chest").Bonus({2}, 80));
  // Stage 7: more bonuses.
  r.push_back(Row(13, 7, 1, 4, 150, "123333321", "resize and ray bonuses").Bonus({7, 8}));
  r.push_back(Row(14, 7, 1, 4, 150, "122333221", "water: the pile floats and sways").Water(500));
  // Stage 8: moving statics; round 2 holds the first portal stone.
  r.push_back(Row(15, 8, 1, 4, 150, "220000022", "a sliding shelf carries creatures across").Moving(1));
  r.push_back(Row(16, 8, 1, 4, 160, "123343321", "the big chest holds a portal stone").Bonus({3, 1}, 100)
                  .Armour(2));
  // Stage 9: parasites.
  r.push_back(Row(17, 9, 1, 4, 160, "123333321", "parasites: match next to them; the parabomb")
                  .Parasites(2).Bonus({4}));
  r.push_back(Row(18, 9, 2, 4, 170, "012333210", "waves bring parasites; second portal stone")
                  .Waves(5500, 14, 1).Bonus({3}, 100));
  // Stage 10: bricks.
  r.push_back(Row(19, 10, 1, 4, 160, "122222221", "wall bricks: clear above them to break them")
                  .Bricks(1, 20));
  r.push_back(Row(20, 10, 2, 4, 180, "122333221", "bricks and waves; third portal stone")
                  .Bricks(1, 20).Waves(5500, 14).Bonus({3}, 120));
  // Stage 11: the evil desert; breakable obstacles.
  r.push_back(Row(21, 11, 1, 4, 170, "034004430", "rocks: break them with explosions").Obstacles(1, 4)
                  .Bonus({1, 1}));
  r.push_back(Row(22, 11, 1, 4, 180, "044004440", "a parasite rock spreads its slime")
                  .Obstacles(1, 5, 1).Bonus({1, 4}));
  // Stage 12: ice and the time freeze.
  r.push_back(Row(23, 12, 1, 4, 170, "123333321", "gold armour and the ice bonus").Armour(2, 1)
                  .Bonus({5}));
  r.push_back(Row(24, 12, 1, 4, 170, "124444421", "rising floor; the time freeze helps")
                  .Floor(-0.006).Bonus({6}).Armour(3));
  // Stage 13: a mixed test, then a breather.
  r.push_back(Row(25, 13, 4, 4, 190, "012333210", "trolley-free waves with parasites")
                  .Waves(5000, 16, 1).Parasites(1));
  r.push_back(Row(26, 13, 1, 3, 120, "002333200", "breather: three colours, a chest").Bonus({2}, 100));
  // Stage 14.
  r.push_back(Row(27, 14, 1, 5, 190, "122222221", "five colours, bricks and a rising floor")
                  .Bricks(1, 20).Floor(-0.005));
  // Stage 15: the first boss.
  r.push_back(Row(28, 15, 1, 4, 190, "222000222", "two shelves slide in water").Moving(2).Water(520));
  r.push_back(Row(29, 15, 4, 4, 220, "220000022", "boss: the parasite king").Boss(1).Waves(5000, 18)
                  .Bonus({1, 4}));
  // Stage 16.
  r.push_back(Row(30, 16, 1, 4, 180, "000000000", "trolleys with armour").Armour(3)
                  .Trolleys({40, 35, 35}, "5|54|5"));
  // Stage 17: the desert finale and the journey north.
  r.push_back(Row(31, 17, 4, 5, 260, "221000122", "desert finale: the brownie in full")
                  .Boss(5).Waves(5000, 20, 1).Bonus({1, 1, 4}));
  r.push_back(Row(32, 17, 1, 3, 120, "012222210", "breather on the way north").Theme_(Theme::Pines));
  // --- Snow island ---------------------------------------------------------
  // Stage 18: six colours.
  r.push_back(Row(33, 18, 10, 5, 150, "023333320", "a sixth colour on the snow island"));
  r.push_back(Row(34, 18, 20, 5, 180, "023444320", "six-colour waves").Waves(5500, 14));
  // Stage 19: the yeti.
  r.push_back(Row(35, 19, 10, 5, 180, "000000000", "snow trolleys").Trolleys({35, 35, 30}, "4|54|5"));
  r.push_back(Row(36, 19, 1, 3, 380, "023303320", "boss: the yeti freezes its neighbours").Boss(2)
                  .Bonus({1, 1, 1}));
  // Stage 20.
  r.push_back(Row(37, 20, 10, 5, 190, "123333321", "rising floor over cold water").Floor(-0.005)
                  .Water(520));
  r.push_back(Row(38, 20, 10, 5, 190, "122333221", "ice bricks").Bricks(2, 20));
  // Stage 21.
  r.push_back(Row(39, 21, 10, 5, 190, "045004440", "an ice rock").Obstacles(1, 4).Bonus({1, 8}).Armour(4));
  r.push_back(Row(40, 21, 20, 5, 200, "023444320", "parasite waves and the parabomb").Waves(5000, 16, 1)
                  .Parasites(2).Bonus({4}));
  // Stage 22.
  r.push_back(Row(41, 22, 10, 4, 130, "002333200", "breather: four colours").Bonus({2}, 100));
  r.push_back(Row(42, 22, 10, 5, 200, "220000022", "two sliding shelves").Moving(2).Armour(2));
  // Stage 23.
  r.push_back(Row(43, 23, 10, 5, 220, "221000122", "boss: the small elite").Boss(7).Bonus({1}).Armour(3));
  r.push_back(Row(44, 23, 10, 5, 210, "124444421", "triple armour; the ray cuts through").Armour(2, 1, 1)
                  .Bonus({8}));
  // Stage 24.
  r.push_back(Row(45, 24, 10, 5, 200, "000000000", "quick trolleys").Trolleys({28, 28, 28}, "54|54|5"));
  r.push_back(Row(46, 24, 10, 4, 140, "012323210", "breather: chests").Bonus({2, 2}, 80));
  // Stage 25: the yeti's arrival.
  r.push_back(Row(47, 25, 10, 4, 390, "033303330", "boss: the evil yeti").Boss(3).Bonus({1, 1, 1}));
  r.push_back(Row(48, 25, 4, 5, 220, "012333210", "waves with parasites, faster").Waves(4500, 18, 1));
  // Stage 26: seven colours.
  r.push_back(Row(49, 26, 100, 5, 200, "124444421", "the seventh colour").Armour(2));
  r.push_back(Row(50, 26, 1, 5, 200, "124444421", "a hidden plate among the reds").Bonus({6}).Armour(2));
  // Stage 27.
  r.push_back(Row(51, 27, 1, 5, 200, "123333321", "green plates").Bonus({6}).Floor(-0.005));
  r.push_back(Row(52, 27, 200, 6, 230, "012333210", "seven-colour waves").Waves(5000, 18));
  // Stage 28.
  r.push_back(Row(53, 28, 100, 6, 230, "123444321", "bricks on a rising floor").Bricks(1, 20)
                  .Floor(-0.006));
  r.push_back(Row(54, 28, 100, 6, 230, "045004440", "a rock under water").Obstacles(1, 6).Water(500)
                  .Bonus({1}).Armour(3));
  // Stage 29.
  r.push_back(Row(55, 29, 10, 4, 140, "012222210", "breather"));
  r.push_back(Row(56, 29, 1, 5, 200, "124444421", "a locked chest").Bonus({6}).Armour(3));
  // Stage 30.
  r.push_back(Row(57, 30, 100, 4, 390, "033303330", "boss: the elite").Boss(4).Bonus({1, 1, 1, 1}));
  r.push_back(Row(58, 30, 100, 6, 260, "000000000", "seven-colour trolleys").Trolleys({36, 34, 34}, "54|54|5"));
  // Stage 31.
  r.push_back(Row(59, 31, 200, 5, 240, "221000122", "parasite rock and parasite waves")
                  .Obstacles(1, 5, 1).Waves(5000, 18, 1).Bonus({1, 4}));
  r.push_back(Row(60, 31, 100, 5, 240, "045004540", "the old machine: break it").Obstacles(1, 6, 0, 6)
                  .Bonus({1}).Armour(4));
  // Stage 32.
  r.push_back(Row(61, 32, 1, 5, 220, "124444421", "blue plates").Bonus({6}).Water(520).Armour(3));
  r.push_back(Row(62, 32, 100, 6, 250, "221111122", "a sliding shelf over bricks").Moving(1).Bricks(1, 20));
  // Stage 33.
  r.push_back(Row(63, 33, 100, 5, 170, "012333210", "breather before the storm"));
  r.push_back(Row(64, 33, 200, 7, 260, "123333321", "the storm: everything at once").Floor(-0.006)
                  .Waves(4500, 20, 1).Armour(2, 1));
  // Stage 34.
  r.push_back(Row(65, 34, 200, 5, 420, "023303320", "explosive waves and the evil yeti").Boss(3)
                  .Waves(4500, 20));
  // Stage 35: the finale.
  r.push_back(Row(66, 35, 100, 6, 260, "245000542", "the brownie's fortress").Obstacles(2, 5)
                  .Armour(5, 3).Bonus({1}));
  r.push_back(Row(67, 35, 4, 4, 600, "033300330", "the final battle: the brownie").Boss(6, 1.0)
                  .Waves(4500, 22, 1).Bonus({1, 1, 1, 1, 1, 4}));
  std::vector<LevelSpec> out;
  for (Row& row : r) out.push_back(row.s);
  return out;
}

}  // namespace

const std::vector<LevelSpec>& CampaignTable() {
  static const std::vector<LevelSpec> table = Make();
  return table;
}

}  // namespace velmora::datagen
