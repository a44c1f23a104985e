pragma Singleton
import QtQuick

// Picture names the controllers use, mapped once to Material Icons codepoints. A name not listed
// is tried as a Material Icons ligature ("arrow_back", "qr_code_scanner" ...).
QtObject {
    // The application adds the font before its first window (kit::loadIconFont); a FontLoader
    // here would add it while the window is built, and lay out every text of it twice.
    readonly property string family: "Material Icons"
    readonly property bool ready: Qt.fontFamilies().indexOf(family) !== -1

    readonly property var codepoints: ({
        "home": 0xe88a, "back": 0xe5c4, "ok": 0xe86c, "cancel": 0xe5c9, "warning": 0xe002,
        "info": 0xe88e, "question": 0xe887, "error": 0xe000, "check": 0xe5ca, "close": 0xe5cd,
        "masculino": 0xe58e, "femenino": 0xe590, "objeto": 0xe1a1, "anonimo": 0xe7fd,
        "cumpleanos": 0xe7e9, "cumpleaños": 0xe7e9, "reanudar": 0xe037, "pausar": 0xe034,
        "cancelar": 0xe5c9, "comenzar": 0xe037, "destinos": 0xe5cc, "desplegar": 0xe5cf,
        "chat": 0xe0b7, "enviar": 0xe163, "scan": 0xf206, "teclado": 0xe312,
        "linterna": 0xe3e7, "linterna_off": 0xe3e6, "reloj": 0xe8b5, "circulo": 0xef4a,
        "logout": 0xe9ba, "sincronizar": 0xe627, "cama": 0xefdf, "silla": 0xe914,
        "hospital": 0xe548, "realizado": 0xe877,
        "origen": 0xe55c, "destino": 0xe55f, "accesorios": 0xe3f3,
        "nube_ok": 0xe2bf, "nube_off": 0xe2c1, "pendiente": 0xe88b, "enviado": 0xe876
    })

    // What a screen reader says of the pictures that carry meaning; the others go unsaid.
    readonly property var spokenNames: ({
        "masculino": "Masculino", "femenino": "Femenino", "cumpleanos": "Cumpleaños hoy",
        "cumpleaños": "Cumpleaños hoy", "anonimo": "Paciente anónimo", "objeto": "Objeto",
        "ok": "Correcto", "cancel": "Error", "warning": "Advertencia", "info": "Información",
        "question": "Pregunta", "error": "Error", "realizado": "Realizado",
        "pendiente": "Pendiente de envío", "enviado": "Enviado", "urgente": "Urgente"
    })
    function spokenName(name) {
        const spoken = spokenNames[name]
        return spoken !== undefined ? spoken : ""
    }

    // The text to draw in the icon font for a picture name.
    function glyph(name) {
        const code = codepoints[name]
        return code !== undefined ? String.fromCharCode(code) : name
    }
}
