/*
 * Turns a line named on the command line into indexes of an object's fields. ParseLineTarget looks
 * the name up in the dictionary once and marks in Ids the field ids that bear it; FindLines then
 * tests each field by its id alone, so one parsed target serves many objects. FindLines and
 * MissingLine are templates because decoded objects and field views follow the same rules. An
 * empty result of FindTargetLines is not an error; a caller that needs a line gets the refusal
 * from MissingLineError.
 */
#include "tool/line_targets.h"

#include "platform/cp1251.h"
#include "platform/quoted_text.h"

namespace dbe {
namespace {

// The most digits of a number a target may give: more is past any object.
constexpr std::size_t kMaxDigits = 9;

// Empty text is refused, so "#" and "NAME#" are not read as numbers.
bool AllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

bool DictionaryHas(const TGXFieldList& fields, std::string_view name) {
  for (const TFieldDesc& desc : fields.Items) {
    if (NameText(desc.Name) == name) return true;
  }
  return false;
}

// A field of the dictionary by the target's name (a field the dictionary
// does not describe has none, whatever its line shows).
template <typename Field>
bool HasName(const Field& field, const LineTarget& target) {
  // The bound is tested first, because indexing the vector past its end is undefined.
  return field.Id < target.Ids.size() && target.Ids[field.Id];
}

}  // namespace

Status ParseLineTarget(std::string_view utf8, const TGXFieldList& fields, LineTarget* target) {
  *target = LineTarget();
  target->Given = std::string(utf8);
  if (utf8.size() > 1 && utf8[0] == '#' && AllDigits(utf8.substr(1))) {
    const std::string_view digits = utf8.substr(1);
    // Nine digits give at most 999999999, which fits an unsigned long of 32 bits, so stoul cannot
    // throw.
    if (digits.size() > kMaxDigits) {
      return Status::BadArgument(Message::Plain("there is no line " + std::string(digits)));
    }
    target->Line = std::stoul(std::string(digits));
    return Status::Ok();
  }
  std::string name;
  Status status = Utf8ToCp1251(utf8, &name);
  if (!status.ok()) return status.Within(Message::Plain("the field name " + Quoted(utf8)));
  if (name.empty())
    return Status::BadArgument(Message::Plain("no line is named: give NAME, NAME#K or #LINE"));
  // The last '#' splits the name, and only when the whole is not a dictionary name: with a field
  // "A#B", the target "A#B#2" is the second line of "A#B".
  const std::size_t hash = name.rfind('#');
  if (!DictionaryHas(fields, name) && hash != std::string::npos && hash > 0 &&
      AllDigits(std::string_view(name).substr(hash + 1))) {
    const std::string digits = name.substr(hash + 1);
    // A K too long to convert becomes the largest ordinal, so it is treated as a line the object
    // lacks and not as a malformed target.
    const std::uint32_t ordinal =
        digits.size() > kMaxDigits ? UINT32_MAX : static_cast<std::uint32_t>(std::stoul(digits));
    // An Ordinal of 0 stands for a bare name, so "NAME#0" must not get through as one.
    if (ordinal == 0) {
      return Status::BadArgument(Message::Plain(
          Quoted(utf8) + ": the lines of a name are counted from 1 (NAME#1 is the first)"));
    }
    target->Ordinal = ordinal;
    name.resize(hash);
  }
  if (!DictionaryHas(fields, name)) {
    return Status::BadArgument(
        Message::Plain("the dictionary has no field named " + QuotedCp1251(name)));
  }
  target->Ids.assign(fields.Items.size(), false);
  // Several dictionary entries may share a name, so every id that bears it is marked.
  for (std::size_t id = 0; id < fields.Items.size(); ++id) {
    target->Ids[id] = NameText(fields.Items[id].Name) == name;
  }
  // The name cannot be empty here, which matters because ByNumber() takes an empty Name for the
  // "#LINE" form.
  target->Name = std::move(name);
  return Status::Ok();
}

namespace {

// Both rules for the fields of either form (decoded or where they lie).
template <typename Field>
Status FindLines(const std::vector<Field>& all, const LineTarget& target, bool every_line,
                 std::string_view value_suffix, std::vector<std::size_t>* lines) {
  lines->clear();
  if (target.ByNumber()) {
    if (target.Line >= all.size()) {
      return Status::BadArgument(Message::Plain("there is no line " + std::to_string(target.Line) +
                                                ": the object has " + std::to_string(all.size()) +
                                                " lines, numbered from 0"));
    }
    lines->push_back(target.Line);
    return Status::Ok();
  }
  // The lines of the name, and then those named: a command over many
  // objects asks for every one of them.
  std::vector<std::size_t>& named = *lines;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (HasName(all[i], target)) named.push_back(i);
  }
  if (target.Ordinal != 0) {
    if (target.Ordinal <= named.size()) {
      // Copied out first, since assign must not be given a reference into the vector it
      // overwrites.
      const std::size_t line = named[target.Ordinal - 1];
      named.assign(1, line);
    } else {
      named.clear();
    }
    return Status::Ok();
  }
  // On this refusal *lines still holds all the matches, so a caller must go by the status.
  if (named.size() > 1 && !every_line) {
    const std::string name = Cp1251ToUtf8(target.Name);
    std::string numbers;
    for (std::size_t i : named) numbers += (numbers.empty() ? "" : ", ") + std::to_string(i);
    const std::string suffix(value_suffix);
    return Status::BadArgument(
        Message::Plain("the field " + Quoted(name) + " is on lines " + numbers +
                       "; name the line as #LINE" + suffix + " or " + name + "#K" + suffix +
                       " (the K-th line of that name, from 1), or give --every-line for "
                       "all of them"));
  }
  return Status::Ok();
}

// Meant for a target that matched nothing: it does not look for the K-th line again, only counts
// the lines of the name for the message.
template <typename Field>
Status MissingLine(const std::vector<Field>& all, const LineTarget& target) {
  if (target.ByNumber()) {
    return Status::BadArgument(Message::Plain("there is no line " + std::to_string(target.Line)));
  }
  if (target.Ordinal == 0) {
    return Status::BadArgument(
        Message::Plain("the object has no field named " + QuotedCp1251(target.Name)));
  }
  std::size_t count = 0;
  // Each match adds 1, as true converts to 1. One match and "NAME#3" give "the object has 1 line
  // of the field".
  for (const Field& field : all) count += HasName(field, target);
  return Status::BadArgument(Message::Plain(
      "the object has " + std::to_string(count) + (count == 1 ? " line" : " lines") +
      " of the field " + QuotedCp1251(target.Name) + ", so there is no " + Quoted(target.Given)));
}

}  // namespace

Status FindTargetLines(const TGXObject& object, const LineTarget& target, bool every_line,
                       std::string_view value_suffix, std::vector<std::size_t>* lines) {
  return FindLines(object.Fields, target, every_line, value_suffix, lines);
}

Status FindTargetLines(const std::vector<FieldView>& fields, const LineTarget& target,
                       bool every_line, std::string_view value_suffix,
                       std::vector<std::size_t>* lines) {
  return FindLines(fields, target, every_line, value_suffix, lines);
}

Status MissingLineError(const TGXObject& object, const LineTarget& target) {
  return MissingLine(object.Fields, target);
}

Status MissingLineError(const std::vector<FieldView>& fields, const LineTarget& target) {
  return MissingLine(fields, target);
}

}  // namespace dbe
