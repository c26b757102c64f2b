/*
 * Checks that a document written piece by piece has the same bytes as one dumped in a single call.
 * Each document is walked several times, with the border between opened containers and whole
 * values moved one level deeper each time, so that a whole value is also tried at different
 * indentations.
 */
#include "JsonWriter.h"

#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace velmora::dupwiz {
namespace {

using Json = nlohmann::ordered_json;

// Writes value as the state is written: containers opened and closed as they
// are walked, and every container at depth whole or deeper given as one value.
void Walk(const Json& value, JsonWriter& writer, int depth, int whole) {
  // A scalar goes to Value at any depth, and so does a container once depth reaches whole. With
  // whole 0 the root itself is one Value call; with whole 1 the root is opened and its members are
  // given whole.
  if (!value.is_structured() || depth >= whole) {
    writer.Value(value);
    return;
  }
  if (value.is_object()) {
    writer.BeginObject();
    for (const auto& [key, member] : value.items()) {
      writer.Key(key);
      Walk(member, writer, depth + 1, whole);
    }
  } else {
    writer.BeginArray();
    for (const Json& element : value) Walk(element, writer, depth + 1, whole);
  }
  // One End closes the object or array begun above; the recursion has already ended the containers
  // inside it, so the calls stay nested.
  writer.End();
}

struct WriterCase {
  const char* name;
  Json document;
};

class JsonWriterBytes : public ::testing::TestWithParam<WriterCase> {};

// The oracle is the library's own dump of the whole tree.
TEST_P(JsonWriterBytes, EqualTheDumpOfTheWholeTree) {
  const Json& document = GetParam().document;
  // The replace handler puts U+FFFD for invalid UTF-8, where the library's default would throw on
  // the NoUtf8 case.
  const std::string dumped = document.dump(2, ' ', false, Json::error_handler_t::replace);
  for (int whole = 0; whole <= 4; ++whole) {
    std::ostringstream out;
    JsonWriter writer(out);
    Walk(document, writer, 0, whole);
    EXPECT_EQ(out.str(), dumped) << "containers from depth " << whole << " given whole";
  }
}

// The deepest containers, such as the node object in controls, Tree, nodes, lie at depth 4. With
// whole 4 they are still single values, while the containers above them are opened one by one.
const Json kNested = Json::parse(R"({
  "format": 1,
  "controls": {"Tree": {"kind": "tree_view", "nodes": [{"index": 1, "parent": 0, "text": "A", "expanded": false}],
                        "back_color": [255, 111, 111]},
               "Empty": {"items": [], "more": {}}},
  "selection": ["1000", ""],
  "plan": {"rows": [], "kept": [{"unique_id": "7", "path": null}], "conflicts": [[], [[]], {}]}
})");

// The names become part of the test names, so they may hold only letters, digits and underscores,
// and no two may be equal.
INSTANTIATE_TEST_SUITE_P(Documents, JsonWriterBytes,
                         ::testing::Values(WriterCase{"Nested", kNested}, WriterCase{"EmptyObject", Json::object()},
                                           WriterCase{"EmptyArray", Json::array()}, WriterCase{"Leaf", Json(2.5)},
                                           WriterCase{"LineBreaksAndControls", Json{{"a\nb", "C:\\x\r\n\t\x1b"},
                                                                                    {"list", {"x\ny", "z"}},
                                                                                    {"say \"so\"", "a/b \x7f ~"}}},
                                           WriterCase{"NoUtf8", Json{{"k\xff", {"bad \xc3 text", "€ Ω 漢"}}}}),
                         [](const ::testing::TestParamInfo<WriterCase>& param) { return param.param.name; });

}  // namespace
}  // namespace velmora::dupwiz
