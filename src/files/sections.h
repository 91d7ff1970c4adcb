// Section writers and readers of the exchange configuration file, shared by
// exchange_file.cpp, station_sections.cpp and port_sections.cpp.
#pragma once

#include <string_view>

#include "files/config_text.h"
#include "files/config_writer.h"

namespace vr6200 {
class AudioIn;
class AudioOut;
class BlockGroup;
class BlockGroupMember;
class ContactOut;
class Exchange;
class Paging;
class Station;
class System;
}  // namespace vr6200

namespace vr6200::files::detail {

// --- helpers ---------------------------------------------------------------

// The number a value names when it lies within [low, high].
std::optional<int> NumberIn(std::string_view value, int low, int high);
// A clamped int for setters that check their own range.
int ClampedNumber(std::string_view value);

// Unit E of a reference, when it exists in the system.
Exchange* ExchangeOf(System& system, const UnitRef& ref);
// Station N (1..16) of unit E; null when either does not exist.
Station* StationOf(System& system, const UnitRef& ref);
// Moves a port or station into the block group of that number (none: ignored).
void JoinBlockGroup(System& system, BlockGroupMember* member, std::string_view number);
// Paging zone by number; an empty value or an unknown number names none.
Paging* ZoneOf(System& system, std::string_view number);

void WriteStationRef(ConfigWriter& out, std::string_view key, const Station* station);
void WriteOutputRef(ConfigWriter& out, std::string_view key, const ContactOut* output);

// --- station sections --------------------------------------------------------

void WriteStationSection(ConfigWriter& out, Exchange& exchange);
void WriteStationAttributeSection(ConfigWriter& out, Exchange& exchange);
void WriteTransferSection(ConfigWriter& out, Exchange& exchange);
void WriteOnetouchSection(ConfigWriter& out, Exchange& exchange);
void WriteBgmModeSection(ConfigWriter& out, Exchange& exchange);
void WriteRemoteSection(ConfigWriter& out, Exchange& exchange);

// The station numbers of a [station] entry, applied before anything else.
void ApplyStationNumber(System& system, const ConfigEntry& entry);
void ReadStationRecord(Exchange& exchange, const ConfigEntry& entry);
void ReadStationAttributeRecord(Exchange& exchange, const ConfigEntry& entry);
void ReadTransferRecord(Exchange& exchange, const ConfigEntry& entry);
void ReadOnetouchRecord(Exchange& exchange, const ConfigEntry& entry);
void ReadAutodialRecord(Exchange& exchange, const ConfigEntry& entry);
void ReadBgmModeRecord(Exchange& exchange, const ConfigEntry& entry);
void ReadRemoteRecord(Exchange& exchange, const ConfigEntry& entry);

// --- port and group sections -------------------------------------------------

void WriteAudioInSection(ConfigWriter& out, Exchange& exchange);
void WriteAudioOutSection(ConfigWriter& out, Exchange& exchange);
void WriteEinModeSection(ConfigWriter& out, Exchange& exchange);
void WriteEoutModeSection(ConfigWriter& out, Exchange& exchange);
void WriteGroupBlockSection(ConfigWriter& out, Exchange& exchange);
void WritePagingSection(ConfigWriter& out, Exchange& exchange);
void WriteAudioInAttributeSection(ConfigWriter& out, Exchange& exchange);
void WriteAudioOutAttributeSection(ConfigWriter& out, Exchange& exchange);
void WriteEinAttributeSection(ConfigWriter& out, Exchange& exchange);

void ReadAudioInRecord(Exchange& exchange, const ConfigEntry& entry);
void ReadAudioOutRecord(Exchange& exchange, const ConfigEntry& entry);
void ReadEinModeRecord(Exchange& exchange, const ConfigEntry& entry);
void ReadEoutModeRecord(Exchange& exchange, const ConfigEntry& entry);
void ReadGroupBlockRecord(Exchange& exchange, const ConfigEntry& entry);
void ReadPagingRecord(Exchange& exchange, const ConfigEntry& entry);
void ReadAudioInAttributeRecord(Exchange& exchange, const ConfigEntry& entry);
void ReadAudioOutAttributeRecord(Exchange& exchange, const ConfigEntry& entry);
void ReadEinAttributeRecord(Exchange& exchange, const ConfigEntry& entry);

}  // namespace vr6200::files::detail
