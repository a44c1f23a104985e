#pragma once

// The list containers, the read buffer and the device registration. A container made without
// a Storage (the envelope a download is handed to a merge in) saves and loads nothing.

#include "Storage.h"
#include "records/Records.h"

#include <QByteArray>
#include <QStringList>
#include <vector>

namespace store {

class Storage;

template <class T>
class ListContainer {
public:
    using Record = T;
    ListContainer(Storage *storage, const char *fileName) : m_storage(storage), m_fileName(fileName) {}

    records::RefList<T> data;

    // Containers with a file rewrite it whole; memory-only ones do nothing.
    void Save();
    // The file's list, or an empty list when there is none; a damaged file is set aside.
    void Load();
    bool hasFile() const { return m_fileName != nullptr; }
    const char *fileName() const { return m_fileName; }

private:
    Storage *m_storage;
    const char *m_fileName;
    QByteArray m_onDisk; // the digest ending the file as this container last loaded or saved it
};

#define CAMILLERO_CONTAINER(NAME, TYPE, FILE)                                                               \
    struct NAME : ListContainer<records::TYPE> {                                                            \
        explicit NAME(Storage *storage = nullptr) : ListContainer(storage, FILE) {}                        \
    };

CAMILLERO_CONTAINER(ACCESORIOS_CUIDADOS, AccesorioCuidado, "/accesorioscuidados.dat")
CAMILLERO_CONTAINER(MEDIOS_TRANSPORTES, MedioTransporte, "/mediostransportes.dat")
CAMILLERO_CONTAINER(PACIENTES, Paciente, nullptr)
CAMILLERO_CONTAINER(SITIOS, Sitio, "/sitios.dat")
CAMILLERO_CONTAINER(TIPOS_ACCESORIOS_CUIDADOS, TipoAccesorioCuidado, "/tiposaccesorioscuidados.dat")
CAMILLERO_CONTAINER(TIPOS_SITIOS, TipoSitio, "/tipossitios.dat")
CAMILLERO_CONTAINER(TIPOS_USUARIOS_CAMILLEROS, TipoUsuarioCamillero, "/tiposusuarioscamilleros.dat")
CAMILLERO_CONTAINER(USUARIOS_CAMILLEROS, UsuarioCamillero, "/usuarioscamilleros.dat")
CAMILLERO_CONTAINER(TRASLADOS, Traslado, nullptr)
CAMILLERO_CONTAINER(TRASLADOS_TIPOS, TrasladoTipo, "/trasladostipos.dat")
CAMILLERO_CONTAINER(TRASLADOS_DESTINOS, TrasladoDestino, nullptr)
CAMILLERO_CONTAINER(TRASLADOS_ESTADOS, TrasladoEstado, "/trasladosestados.dat")
CAMILLERO_CONTAINER(TRASLADOS_OBSERVACIONES, TrasladoObservacion, nullptr)
CAMILLERO_CONTAINER(TRASLADOS_ACCESORIOS_CUIDADOS, TrasladoAccesorioCuidado, nullptr)
CAMILLERO_CONTAINER(MENSAJES, Mensaje, nullptr)
CAMILLERO_CONTAINER(MOTIVOS, Motivo, "/motivos.dat")

#undef CAMILLERO_CONTAINER

// Sixteen lists, in declared order. Load() creates and loads each; Save() saves the ten with files.
struct READ_BUFFER {
    explicit READ_BUFFER(Storage *storage = nullptr);

    ACCESORIOS_CUIDADOS AccesoriosCuidados;
    MEDIOS_TRANSPORTES MediosTransportes;
    PACIENTES Pacientes;
    SITIOS Sitios;
    TIPOS_ACCESORIOS_CUIDADOS TiposAccesoriosCuidados;
    TIPOS_SITIOS TiposSitios;
    TIPOS_USUARIOS_CAMILLEROS TiposUsuariosCamilleros;
    USUARIOS_CAMILLEROS UsuariosCamilleros;
    TRASLADOS Traslados;
    TRASLADOS_TIPOS TrasladosTipos;
    TRASLADOS_DESTINOS TrasladosDestinos;
    TRASLADOS_ESTADOS TrasladosEstados;
    TRASLADOS_OBSERVACIONES TrasladosObservaciones;
    TRASLADOS_ACCESORIOS_CUIDADOS TrasladosAccesoriosCuidados;
    MENSAJES Mensajes;
    MOTIVOS Motivos;

    void Load();
    void Save();

private:
    Storage *m_storage;
};

// "/registrodispositivo.dat": every user loads a fresh copy, changes it and saves it.
struct REGISTRO {
    static const char *const fileName;
    explicit REGISTRO(Storage *storage) : m_storage(storage) {}
    records::RegistroDispositivo data;
    void Save();
    void Load();

private:
    Storage *m_storage;
    QByteArray m_onDisk; // as for the lists
};

// The files of this folder that hold sealed fields (the users' passwords and push tokens).
std::vector<SealedFile> sealedFiles();

} // namespace store
