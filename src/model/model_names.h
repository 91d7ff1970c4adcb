// Model-name constants. The model classes answer these very pointers, so code may
// compare model names by identity (`ex->GetModelName() == kModelNone`); text read
// from files is compared with std::string_view equality.
#pragma once

namespace vr6200 {

inline constexpr char kModelNone[] = "NONE";
inline constexpr char kModelAll[] = "ALL";

// Exchange (unit) models.
inline constexpr char kModelVR6200EX[] = "VR-6200EX";
inline constexpr char kModelVR6200MI[] = "VR-6200MI";
inline constexpr char kModelVR6700MS[] = "VR-6700MS";  // also the station model
inline constexpr char kModelVR6760DS[] = "VR-6760DS";  // also the station model
inline constexpr char kModelR6200EX[] = "R-6200EX";
inline constexpr char kModelR6200MI[] = "R-6200MI";
inline constexpr char kModelR6700MS[] = "R-6700MS";
inline constexpr char kModelR6760DS[] = "R-6760DS";

// Station models.
inline constexpr char kModelVR6200MS[] = "VR-6200MS";
inline constexpr char kModelVR6230MS[] = "VR-6230MS";
inline constexpr char kModelVR6240MS[] = "VR-6240MS";
inline constexpr char kModelVR6250MS[] = "VR-6250MS";
inline constexpr char kModelVR6270MS[] = "VR-6270MS";
inline constexpr char kModelVR6290DS[] = "VR-6290DS";
inline constexpr char kModelR6200MS[] = "R-6200MS";
inline constexpr char kModelR6230MS[] = "R-6230MS";
inline constexpr char kModelR6240MS[] = "R-6240MS";
inline constexpr char kModelR6250MS[] = "R-6250MS";
inline constexpr char kModelR6270MS[] = "R-6270MS";
inline constexpr char kModelR6290DS[] = "R-6290DS";

// Unit names that creating a unit of a model sets.
inline constexpr char kUnitNameVR6200EX[] = "VR6200EX";
inline constexpr char kUnitNameVR6200MI[] = "VR6200MI";
inline constexpr char kUnitNameVR6700MS[] = "VR6700MS";
inline constexpr char kUnitNameVR6760DS[] = "VR6760DS";

}  // namespace vr6200
