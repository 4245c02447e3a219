# Libraries of rules and services open no window: neither they nor anything their files can
# include through what they link brings the windowing library (Qt6::Widgets). Those that
# draw pages or reach the picture routines of utilities may have Qt6::Gui; the others not
# even that. Checked every
# time the build is configured, after every library is declared: a link that breaks the
# rule stops the configuration, naming the road it came by.
#
# What is followed: every library a rules library links (its own files can include them),
# then what those hand on to whoever links them (their PUBLIC and INTERFACE links). A
# library's PRIVATE links of a static library only reach the final program's link line
# ($<LINK_ONLY:...>): nothing of them can be included, so they are not followed.
#
# Access, maintenance, the main window's notices and the registers' rules build on core, which
# brings Qt6::Gui with the picture routines of utilities: they are held to the second rule
# (maintenance also replaces the background picture itself).
#
# Not checked yet: utilities (its taxpayer-number box and picture chooser work on widgets,
# privately).
set(VORN_BIBLIOTECAS_DE_REGRAS plataforma financas atendimento documentos pix_identificadores)
set(VORN_BIBLIOTECAS_DE_DESENHO pix core mensagens documentos_gerador relatorios acesso manutencao avisos cadastros)

function(_vorn_links_de alvo propriedade saida)
  get_target_property(links ${alvo} ${propriedade})
  set(nomes)
  if(links)
    foreach(l IN LISTS links)
      if(l MATCHES "^\\$<LINK_ONLY:" OR l MATCHES "^\\$<")
        continue()  # only for the final link, or a condition of the toolchain's
      endif()
      if(TARGET ${l})
        get_target_property(original ${l} ALIASED_TARGET)
        if(original)
          set(l ${original})
        endif()
        list(APPEND nomes ${l})
      endif()
    endforeach()
  endif()
  set(${saida} ${nomes} PARENT_SCOPE)
endfunction()

function(vorn_conferir_sem_janelas alvo proibidos)
  _vorn_links_de(${alvo} LINK_LIBRARIES fila)
  set(caminho_${alvo} "${alvo}")
  foreach(l IN LISTS fila)
    set(caminho_${l} "${alvo} -> ${l}")
  endforeach()
  set(vistos ${alvo})
  while(fila)
    list(POP_FRONT fila atual)
    if(atual IN_LIST vistos)
      continue()
    endif()
    list(APPEND vistos ${atual})
    if(atual IN_LIST proibidos)
      message(FATAL_ERROR
        "A biblioteca de regras '${alvo}' não pode ligar ${atual}: ${caminho_${atual}}.\n"
        "Regras e serviços não abrem janelas; o que precisa de janelas vai para a biblioteca de janelas do subsistema.")
    endif()
    _vorn_links_de(${atual} INTERFACE_LINK_LIBRARIES proximos)
    foreach(p IN LISTS proximos)
      if(NOT DEFINED caminho_${p})
        set(caminho_${p} "${caminho_${atual}} -> ${p}")
      endif()
      list(APPEND fila ${p})
    endforeach()
  endwhile()
endfunction()

foreach(b IN LISTS VORN_BIBLIOTECAS_DE_REGRAS)
  vorn_conferir_sem_janelas(${b} "Qt6::Widgets;Qt6::Gui;Qt6::PrintSupport;Qt6::Multimedia;plataforma_janelas")
endforeach()
foreach(b IN LISTS VORN_BIBLIOTECAS_DE_DESENHO)
  vorn_conferir_sem_janelas(${b} "Qt6::Widgets;Qt6::PrintSupport;Qt6::Multimedia;plataforma_janelas")
endforeach()
