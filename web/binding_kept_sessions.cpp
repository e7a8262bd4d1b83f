// SPDX-License-Identifier: MIT
// The kept sessions' rules for the page, as embind functions over
// core/kept_sessions.h, nothing of their own: which record the page offers
// to bring back, which go, and when the page writes its own. Records go in
// and out as the plain objects the page stores.
#include <cstdint>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include "core/kept_sessions.h"
#include "web/kept_records.h"
#include "web/values.h"

namespace chazhaolan::web {

val recordObject(const core::KeptSession &record)
{
    val object = val::object();
    object.set("id", record.id);
    object.set("time", record.time);
    object.set("settings", objectFrom(record.settings));
    object.set("name", record.name);
    object.set("file", record.file);
    object.set("modified", record.modified);
    object.set("fileStamp", record.fileStamp);
    return object;
}

bool isObject(const val &value)
{
    return !value.isNull() && value.typeOf().as<std::string>() == "object";
}

std::optional<core::KeptSession> recordFrom(const val &object)
{
    if (!isObject(object))
        return std::nullopt;
    const val id = object["id"];
    const val time = object["time"];
    const val settings = object["settings"];
    const val name = object["name"];
    const val file = object["file"];
    const val modified = object["modified"];
    const val fileStamp = object["fileStamp"];
    if (!id.isString() || !time.isNumber() || !name.isString() || (!modified.isTrue() && !modified.isFalse()) ||
        !(file.isString() || file.isUndefined()) || !(fileStamp.isString() || fileStamp.isUndefined()) ||
        !isObject(settings))
        return std::nullopt;
    core::KeptSession record;
    try {
        for (const SettingInfo &setting : kSettings) {
            const val value = settings[std::string(setting.name)];
            if (!value.isString())
                return std::nullopt;
            record.settings.*setting.member = utf8Of(value);
        }
        record.id = utf8Of(id);
        record.name = utf8Of(name);
        record.file = file.isString() ? utf8Of(file) : std::string();
        record.fileStamp = fileStamp.isString() ? utf8Of(fileStamp) : std::string();
    } catch (const std::invalid_argument &) {
        return std::nullopt;
    }
    record.time = time.as<double>();
    record.modified = modified.as<bool>();
    return record;
}

namespace {

std::vector<core::KeptSession> recordsFrom(const val &array)
{
    std::vector<core::KeptSession> records;
    const unsigned length = array["length"].as<unsigned>();
    for (unsigned i = 0; i < length; ++i) {
        if (std::optional<core::KeptSession> record = recordFrom(array[i]))
            records.push_back(std::move(*record));
    }
    return records;
}

std::set<std::string> idsFrom(const val &array)
{
    std::set<std::string> ids;
    const unsigned length = array["length"].as<unsigned>();
    for (unsigned i = 0; i < length; ++i)
        ids.insert(utf8Of(array[i]));
    return ids;
}

val sessionToOffer(const val &records, const val &ownId, const val &live)
{
    const std::optional<core::KeptSession> offered =
        core::sessionToOffer(recordsFrom(records), utf8Of(ownId), idsFrom(live));
    return offered ? recordObject(*offered) : val::null();
}

// The ids of the records that go: the ended ones beyond the newest few, and
// every entry that is not a kept record at all (its id, where it has one).
val sessionsToPrune(const val &records, const val &ownId, const val &live)
{
    val ids = val::array();
    for (const std::string &id : core::sessionsToPrune(recordsFrom(records), utf8Of(ownId), idsFrom(live)))
        ids.call<void>("push", id);
    const unsigned length = records["length"].as<unsigned>();
    for (unsigned i = 0; i < length; ++i) {
        const val record = records[i];
        if (!recordFrom(record) && isObject(record) && record["id"].isString())
            ids.call<void>("push", record["id"]);
    }
    return ids;
}

// Whether a stored entry reads as a kept record (one the rules take).
bool isKeptSession(const val &record)
{
    return recordFrom(record).has_value();
}

bool worthNoting(const val &record)
{
    const std::optional<core::KeptSession> kept = recordFrom(record);
    return kept && core::worthNoting(*kept);
}

// How long the page waits from `nowMs` before it writes its kept record,
// the first change not written having come at `firstUnwrittenMs`.
double keptRecordWait(double firstUnwrittenMs, double nowMs)
{
    return static_cast<double>(
        core::keptRecordWait(static_cast<std::int64_t>(firstUnwrittenMs), static_cast<std::int64_t>(nowMs)));
}

} // namespace

EMSCRIPTEN_BINDINGS(chazhaolan_kept_sessions)
{
    emscripten::function("sessionToOffer", &sessionToOffer);
    emscripten::function("sessionsToPrune", &sessionsToPrune);
    emscripten::function("worthNoting", &worthNoting);
    emscripten::function("isKeptSession", &isKeptSession);
    emscripten::function("keptRecordWait", &keptRecordWait);
}

} // namespace chazhaolan::web
