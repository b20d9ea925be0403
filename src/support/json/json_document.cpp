/*
 * Turns JSON text into an ordered tree and reads members from it without throwing when one is
 * missing. nlohmann's SAX parser reports to the builder: an opening bracket pushes a container,
 * keys and values collect in the innermost one, and a closing bracket pops it and hands the
 * finished value to its parent. A value that arrives with no container open becomes the root,
 * which is taken only after the parse has succeeded.
 */
#include "support/json/json_document.h"

#include "support/errors.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace gs {
namespace {

// Builds each container once its last member is known. nlohmann's own builder grows the
// ordered objects in place, and as their entries have const keys, every growth deep-copies
// the values parsed so far; here the members wait in movable vectors and move in once.
class OrderedDocumentBuilder {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  bool null() { return add(Json()); }
  bool boolean(bool value) { return add(Json(value)); }
  bool number_integer(number_integer_t value) { return add(Json(value)); }
  bool number_unsigned(number_unsigned_t value) { return add(Json(value)); }
  bool number_float(number_float_t value, const string_t&) { return add(Json(value)); }
  bool string(string_t& value) { return add(Json(std::move(value))); }
  bool binary(binary_t& value) { return add(Json::binary(std::move(value))); }

  bool start_object(std::size_t) { return open(); }
  bool start_array(std::size_t) { return open(); }
  bool key(string_t& name) {
    // The parser reports one value after each key, so keys[i] and values[i] belong together when
    // the object closes.
    open_.back().keys.push_back(std::move(name));
    return true;
  }
  // closeObject() pops the container before add() runs, so the finished object lands in its
  // parent.
  bool end_object() { return add(closeObject()); }
  bool end_array() { return add(closeArray()); }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    // The parser's own message is dropped; false makes sax_parse fail, and parseJsonDocument()
    // throws its fixed text instead.
    return false;
  }

  Json take() { return std::move(root_); }

 private:
  // An array's members have no keys.
  struct Container {
    std::vector<std::string> keys;
    std::vector<Json> values;
  };

  bool open() {
    open_.emplace_back();
    return true;
  }

  bool add(Json value) {
    if (open_.empty())
      root_ = std::move(value);
    else
      open_.back().values.push_back(std::move(value));
    return true;
  }

  Json closeObject() {
    Container container = std::move(open_.back());
    open_.pop_back();
    Json object(Json::value_t::object);
    // The ordered object is a vector of pairs underneath. Filling that vector directly skips the
    // linear key search of its own insertion, so repeated keys have to be found here.
    auto& members = static_cast<Json::object_t::Container&>(object.get_ref<Json::object_t&>());
    // Reserved in full, so the views of the keys already moved in stay valid.
    members.reserve(container.keys.size());
    std::unordered_map<std::string_view, std::size_t> positions;
    positions.reserve(container.keys.size());
    for (std::size_t i = 0; i < container.keys.size(); ++i) {
      std::string& key = container.keys[i];
      if (auto seen = positions.find(key); seen != positions.end()) {
        // {"a":1,"b":2,"a":3} becomes {"a":3,"b":2}: the second "a" finds position 0 and replaces
        // only the value there.
        members[seen->second].second = std::move(container.values[i]);
        continue;
      }
      members.emplace_back(std::move(key), std::move(container.values[i]));
      // The view must be of the key inside `members`, as the string in container.keys has just
      // been moved from.
      positions.emplace(members.back().first, members.size() - 1);
    }
    return object;
  }

  Json closeArray() {
    Json array(Json::value_t::array);
    array.get_ref<Json::array_t&>() = std::move(open_.back().values);
    open_.pop_back();
    return array;
  }

  std::vector<Container> open_;
  Json root_;
};

}  // namespace

Json parseJsonDocument(const QByteArray& text) {
  OrderedDocumentBuilder builder;
  if (!Json::sax_parse(text.begin(), text.end(), &builder))
    throw FormatError(QStringLiteral("The text is not a valid JSON document"));
  return builder.take();
}

const Json& jsonMember(const Json& object, const char* key) {
  // Static because callers get a reference, which must outlive the call; a reference to a found
  // member lasts only as long as `object` keeps it.
  static const Json absent;
  if (!object.is_object()) return absent;
  const auto it = object.find(key);
  return it == object.end() ? absent : *it;
}

std::optional<QString> jsonString(const Json& object, const char* key) {
  const Json& value = jsonMember(object, key);
  if (!value.is_string()) return std::nullopt;
  return QString::fromStdString(value.get<std::string>());
}

}  // namespace gs
