#pragma once

namespace service {

class Hospital;

// Fills an empty database with the demo hospital of demo/hospital.json (built in as a
// resource); transfers and messages are placed relative to the service's now.
void seedDemoHospital(Hospital &hospital);

} // namespace service
