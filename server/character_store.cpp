/*
 * Keeps character rows and their skill rows in the database through statements prepared once and
 * reused by each call. Reads go through ReadRow, which turns the current row into a record; Load
 * then adds the skills, while List leaves them out. Writes of changing state go through SaveOne,
 * which Create and Save both call inside a transaction they open themselves. Because the
 * statements are shared members, each method resets its statement before binding new values.
 */
#include "server/character_store.h"

#include "server/log.h"

namespace server {
namespace {

// ReadRow fetches these by position, so the order here and its indices 0 to 18 must change
// together. Both SELECTs that feed it are built from this list.
constexpr char kColumns[] =
    "id, account, slot, name, profession, figure, strength, intelligence, dexterity, constitution, map, x, y, "
    "level, experience, pool, points, kills, deaths";

}  // namespace

// The store keeps a reference to db, so the database must outlive it. The UPDATE leaves account,
// slot, name, profession and figure alone: a save cannot change them. Saving a skill inserts its
// row or, when that character already has the skill, overwrites it.
CharacterStore::CharacterStore(Database& db)
    : db_(db),
      list_(db.Prepare(std::string("SELECT ") + kColumns + " FROM characters WHERE account = ?1")),
      load_(db.Prepare(std::string("SELECT ") + kColumns + " FROM characters WHERE account = ?1 AND slot = ?2")),
      insert_(db.Prepare(
          "INSERT INTO characters (account, slot, name, profession, figure, strength, intelligence, dexterity, "
          "constitution, map, x, y, level, experience) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, "
          "?13, ?14)")),
      remove_(db.Prepare("DELETE FROM characters WHERE account = ?1 AND slot = ?2")),
      nameTaken_(db.Prepare("SELECT 1 FROM characters WHERE name = ?1")),
      update_(db.Prepare("UPDATE characters SET map = ?2, x = ?3, y = ?4, level = ?5, experience = ?6, pool = ?7, "
                         "points = ?8, kills = ?9, deaths = ?10, strength = ?11, intelligence = ?12, dexterity = "
                         "?13, constitution = ?14 WHERE id = ?1")),
      skillsOf_(db.Prepare("SELECT skill, level, value, experience FROM skills WHERE character = ?1 ORDER BY skill")),
      saveSkill_(db.Prepare("INSERT INTO skills (character, skill, level, value, experience) VALUES (?1, ?2, ?3, ?4, "
                            "?5) ON CONFLICT (character, skill) DO UPDATE SET level = excluded.level, value = "
                            "excluded.value, experience = excluded.experience")) {}

// Needs a statement standing on a row selected with kColumns. The skills stay empty, as they live
// in another table.
CharacterRecord CharacterStore::ReadRow(const Statement& row) const {
  CharacterRecord c;
  c.id = row.Int(0);
  c.account = row.Int(1);
  c.slot = static_cast<int>(row.Int(2));
  c.name = row.Text(3);
  c.profession = static_cast<int>(row.Int(4));
  c.figure = static_cast<int>(row.Int(5));
  // Attributes fill columns 6 to 9: i = 2 reads column 8, dexterity.
  for (int i = 0; i < 4; ++i) c.attributes[i] = static_cast<int>(row.Int(6 + i));
  c.map = static_cast<int>(row.Int(10));
  c.x = static_cast<int>(row.Int(11));
  c.y = static_cast<int>(row.Int(12));
  c.level = static_cast<int>(row.Int(13));
  c.experience = row.Int(14);
  c.pool = row.Int(15);
  c.points = static_cast<int>(row.Int(16));
  c.kills = static_cast<int>(row.Int(17));
  c.deaths = static_cast<int>(row.Int(18));
  return c;
}

// Empty slots come back as nullopt, so the index in the array is the slot number.
std::array<std::optional<CharacterRecord>, kCharacterSlots> CharacterStore::List(int64_t account) {
  std::array<std::optional<CharacterRecord>, kCharacterSlots> slots;
  list_.Reset();
  list_.Bind(1, account);
  while (list_.Step()) {
    CharacterRecord c = ReadRow(list_);
    // A stored slot of 4 or more, or below 0, would index outside the array, so such a row is
    // skipped.
    if (c.slot >= 0 && c.slot < kCharacterSlots) slots[c.slot] = std::move(c);
  }
  list_.Reset();
  return slots;
}

std::optional<CharacterRecord> CharacterStore::Load(int64_t account, int slot) {
  load_.Reset();
  load_.Bind(1, account).Bind(2, int64_t{slot});
  std::optional<CharacterRecord> found;
  // The record is filled before the reset, because ReadRow reads from the statement's current row.
  if (load_.Step()) found = ReadRow(load_);
  load_.Reset();
  if (found) found->skills = LoadSkills(found->id);
  return found;
}

std::vector<CharacterSkill> CharacterStore::LoadSkills(int64_t character) {
  std::vector<CharacterSkill> skills;
  skillsOf_.Reset();
  skillsOf_.Bind(1, character);
  while (skillsOf_.Step())
    skills.push_back({static_cast<int>(skillsOf_.Int(0)), static_cast<int>(skillsOf_.Int(1)),
                      static_cast<int>(skillsOf_.Int(2)), skillsOf_.Int(3)});
  skillsOf_.Reset();
  return skills;
}

// Looks across the characters of all accounts, not just one.
bool CharacterStore::NameTaken(std::string_view name) {
  nameTaken_.Reset();
  nameTaken_.Bind(1, name);
  bool taken = nameTaken_.Step();
  nameTaken_.Reset();
  return taken;
}

// A taken slot is reported before a taken name, so kSlotTaken wins when both apply. The caller's
// id may already be set even when kFailed is returned.
CreateVerdict CharacterStore::Create(CharacterRecord& c) {
  if (c.slot < 0 || c.slot >= kCharacterSlots) return CreateVerdict::kFailed;
  if (Load(c.account, c.slot)) return CreateVerdict::kSlotTaken;
  if (NameTaken(c.name)) return CreateVerdict::kNameTaken;
  Transaction transaction(db_);
  insert_.Reset();
  insert_.Bind(1, c.account).Bind(2, int64_t{c.slot}).Bind(3, c.name).Bind(4, int64_t{c.profession});
  insert_.Bind(5, int64_t{c.figure});
  for (int i = 0; i < 4; ++i) insert_.Bind(6 + i, int64_t{c.attributes[i]});
  insert_.Bind(10, int64_t{c.map}).Bind(11, int64_t{c.x}).Bind(12, int64_t{c.y}).Bind(13, int64_t{c.level});
  insert_.Bind(14, c.experience);
  if (!insert_.Run()) return CreateVerdict::kFailed;
  // SaveOne finds the row by id, so the new id must be in the record first. It then stores what
  // the INSERT leaves out: pool, points, kills, deaths and skills.
  c.id = db_.LastInsertId();
  if (!SaveOne(c) || !transaction.Commit()) return CreateVerdict::kFailed;
  return CreateVerdict::kCreated;
}

bool CharacterStore::Delete(int64_t account, int slot) {
  remove_.Reset();
  remove_.Bind(1, account).Bind(2, int64_t{slot});
  // Deleting from an empty slot runs without error but changes no row, so the result is false.
  return remove_.Run() && db_.Changes() > 0;
}

// Opens no transaction itself; a false return may come after some rows were written, and the
// caller must then not commit.
bool CharacterStore::SaveOne(const CharacterRecord& c) {
  update_.Reset();
  update_.Bind(1, c.id).Bind(2, int64_t{c.map}).Bind(3, int64_t{c.x}).Bind(4, int64_t{c.y});
  update_.Bind(5, int64_t{c.level}).Bind(6, c.experience).Bind(7, c.pool).Bind(8, int64_t{c.points});
  update_.Bind(9, int64_t{c.kills}).Bind(10, int64_t{c.deaths});
  // Parameters 11 to 14 here, not 6 to 9 as in the INSERT: i = 3 binds 14, constitution.
  for (int i = 0; i < 4; ++i) update_.Bind(11 + i, int64_t{c.attributes[i]});
  if (!update_.Run()) return false;
  // Skills missing from the record are not deleted; their stored rows stay as they were.
  for (const CharacterSkill& s : c.skills) {
    saveSkill_.Reset();
    saveSkill_.Bind(1, c.id).Bind(2, int64_t{s.skill}).Bind(3, int64_t{s.level}).Bind(4, int64_t{s.value});
    saveSkill_.Bind(5, s.experience);
    if (!saveSkill_.Run()) return false;
  }
  return true;
}

// The pointers must not be null. One failing character ends the whole save before the commit; an
// empty span commits nothing and still returns true.
bool CharacterStore::Save(std::span<const CharacterRecord* const> characters) {
  Transaction transaction(db_);
  if (!transaction.Ok()) return false;
  for (const CharacterRecord* c : characters)
    if (!SaveOne(*c)) return false;
  if (!transaction.Commit()) return false;
  Log(LogLevel::kDebug, "database: saved %zu characters", characters.size());
  return true;
}

}  // namespace server
