// Hints passed with change notifications. Receivers compare the pointer, never the
// text: `if (hint == kHintStaNo)`. Inline constexpr arrays have one address program-wide.
#pragma once

namespace vr6200 {

using Hint = const void*;

inline constexpr char kHintStaNo[] = "sta_no";
inline constexpr char kHintStaName[] = "sta_name";
inline constexpr char kHintExName[] = "ex_name";
inline constexpr char kHintNapt[] = "napt";
inline constexpr char kHintNetworkId[] = "network_id";
inline constexpr char kHintIpAddress[] = "ip_address";
inline constexpr char kHintWebPort[] = "webs_port";
inline constexpr char kHintTcpPort[] = "tcp_port";
inline constexpr char kHintUdpPort[] = "udp_port";
inline constexpr char kHintWanIpAddress[] = "wan_ip_addr";
inline constexpr char kHintWanWebPort[] = "wan_webs_port";
inline constexpr char kHintWanTcpPort[] = "wan_tcp_port";
inline constexpr char kHintWanUdpPort[] = "wan_udp_port";
inline constexpr char kHintSubnetMask[] = "subnet";
inline constexpr char kHintGateway[] = "gateway";
inline constexpr char kHintMulticastAddress[] = "multicast_addr";
inline constexpr char kHintAudioInMode[] = "audio_in_mode";
inline constexpr char kHintAudioOutMode[] = "audio_out_mode";
// A zone's or group's members changed (pruned before writing, for example).
inline constexpr char kHintMembers[] = "members";
inline constexpr char kHintAbsXfer[] = "is_abs_xfer";
inline constexpr char kHintTimeXfer[] = "is_time_xfer";
inline constexpr char kHintNoAnsXfer[] = "is_no_ans_xfer";
inline constexpr char kHintBusyXfer[] = "is_busy_xfer";
// Stream, sync and function settings of a unit, and its contact ports (which
// notify through their unit).
inline constexpr char kHintStreamSpec[] = "fs";
inline constexpr char kHintRange[] = "range";
inline constexpr char kHintSynMode[] = "syn_mode";
inline constexpr char kHintSynDest[] = "syn_dest";
inline constexpr char kHintSynSource[] = "syn_source";
inline constexpr char kHintSynMulti[] = "syn_multi";
inline constexpr char kHintXferTime[] = "abs_xfer_time";
inline constexpr char kHintFunction[] = "function";
inline constexpr char kHintBgm[] = "bgm";
inline constexpr char kHintAudioIn[] = "audio_in";
inline constexpr char kHintAudioOut[] = "audio_out";
inline constexpr char kHintContactIn[] = "contact_in";
inline constexpr char kHintContactOut[] = "contact_out";
// The object was replaced by a successor (model or type change): the notification comes from
// the successor, and registrations made with ScopedObservation moved to it.
inline constexpr char kHintReplaced[] = "replaced";
// The System is about to clear or replace its content (new, open, close, download): drop every
// pointer into it. Afterwards the System notifies with itself as the hint.
inline constexpr char kHintDetaching[] = "detaching";

}  // namespace vr6200
