// Exercises each library of the browser build once, the way the game uses it, so a broken or
// mismatched build shows up here rather than as a blank page: loads an SVG part and a font,
// steps a physics world, round-trips a row through SQLite and parses a content file.
// Usage: deps_check SVG_FILE FONT_FILE JSON_FILE (run in node, which reads the real files).
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <box2d/box2d.h>
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

namespace {

int failures = 0;

void check(bool ok, const char* what, const char* detail = "") {
  std::printf("%s %s %s\n", ok ? "ok  " : "FAIL", what, detail);
  if (!ok) ++failures;
}

void checkImage(const char* path) {
  check(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, "SDL_image PNG");
  SDL_Surface* surface = IMG_Load(path);
  check(surface != nullptr && surface->w > 0 && surface->h > 0, "SDL_image SVG", path);
  if (surface) SDL_FreeSurface(surface);
  IMG_Quit();
}

void checkFont(const char* path) {
  check(TTF_Init() == 0, "SDL_ttf init", TTF_GetError());
  TTF_Font* font = TTF_OpenFont(path, 32);
  check(font != nullptr, "SDL_ttf open", path);
  if (font) {
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Menu", SDL_Color{255, 255, 255, 255});
    check(text != nullptr && text->w > 0, "SDL_ttf render");
    if (text) SDL_FreeSurface(text);
    TTF_CloseFont(font);
  }
  TTF_Quit();
}

void checkMixer() {
  // No audio device under node; that the Ogg decoder is linked in is what can be checked.
  check(Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG, "SDL_mixer Ogg", Mix_GetError());
  Mix_Quit();
}

void checkPhysics() {
  b2World world(b2Vec2(0.0f, -10.0f));
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position.Set(0.0f, 10.0f);
  b2Body* body = world.CreateBody(&def);
  b2PolygonShape box;
  box.SetAsBox(0.5f, 0.5f);
  body->CreateFixture(&box, 1.0f);
  for (int i = 0; i < 60; ++i) world.Step(1.0f / 60.0f, 8, 3);
  check(body->GetPosition().y < 10.0f, "Box2D body falls");
}

void checkStore() {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(":memory:", &db) == SQLITE_OK &&
            sqlite3_exec(
                db, "CREATE TABLE t(k TEXT PRIMARY KEY, v INTEGER); INSERT INTO t VALUES('a', 42);",
                nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_stmt* stmt = nullptr;
  int value = 0;
  if (ok &&
      sqlite3_prepare_v2(db, "SELECT v FROM t WHERE k = 'a'", -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW) {
    value = sqlite3_column_int(stmt, 0);
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  check(value == 42, "SQLite round trip", sqlite3_libversion());
}

void checkJson(const char* path) {
  std::ifstream in(path);
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  check(!doc.is_discarded() && doc.is_object(), "nlohmann_json parse", path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: deps_check SVG_FILE FONT_FILE JSON_FILE\n");
    return 2;
  }
  check(SDL_Init(0) == 0, "SDL init", SDL_GetError());
  checkImage(argv[1]);
  checkFont(argv[2]);
  checkMixer();
  checkPhysics();
  checkStore();
  checkJson(argv[3]);
  SDL_Quit();
  return failures == 0 ? 0 : 1;
}
