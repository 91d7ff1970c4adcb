# bash completion for vr6200-cli                           -*- shell-script -*-

_vr6200_cli_systems()
{
    # The systems of the working folder: each folder N that holds N/N.sys.
    local workdir=. i
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            -C | --workdir) workdir=${words[i + 1]} ;;
            --workdir=*) workdir=${words[i]#--workdir=} ;;
        esac
    done
    workdir=${workdir/#\~/$HOME}
    local sys
    for sys in "$workdir"/*/*.sys; do
        [[ -f $sys ]] || continue
        local folder=${sys%/*}
        folder=${folder##*/}
        [[ ${sys##*/} == "$folder.sys" ]] && printf '%s\n' "$folder"
    done
}

_vr6200_cli()
{
    local cur prev words cword
    _init_completion -s || return

    local global_opts="-C --workdir --broadcast --udp-port --bind --connect-to
        --loopback-only --password --no-prompt --same-credentials --force --json --help --version"
    local commands="systems new show upload download clock passwd station-passwd
        scan netset assign set get export import check backups restore diff report"

    case $prev in
        -C | --workdir)
            _filedir -d
            return
            ;;
        --csv | -o | --output | --pdf)
            _filedir
            return
            ;;
        --against)
            COMPREPLY=($(compgen -W "$(_vr6200_cli_systems)" -- "$cur"))
            return
            ;;
        --units)
            return
            ;;
        --broadcast | --udp-port | --bind | --connect-to | --password | \
            --exchanges | --multi-interfaces | --ip-stations | --new-name | \
            --new-password | --old | --new | --ip | --mask | --gateway | \
            --web-port | --name | --start | --count | --first-ip)
            return
            ;;
    esac
    [[ $was_split ]] && return

    # The command, the first word that is neither an option nor its value.
    local command="" i
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            -C | --workdir | --broadcast | --udp-port | --bind | --connect-to | \
                --password | --exchanges | --multi-interfaces | --ip-stations | \
                --new-name | --new-password | --old | --new | --csv | --ip | \
                --mask | --gateway | --web-port | --name | --start | --count | \
                --first-ip | -o | --output | --pdf | --against | --units)
                ((i++))
                ;;
            -*) ;;
            *)
                command=${words[i]}
                break
                ;;
        esac
    done

    local command_opts=""
    case $command in
        new) command_opts="--exchanges --multi-interfaces --ip-stations --first-ip" ;;
        export) command_opts="--output" ;;
        passwd) command_opts="--new-name --new-password" ;;
        station-passwd) command_opts="--old --new" ;;
        scan) command_opts="--csv --against" ;;
        upload) command_opts="--no-snapshot --no-verify" ;;
        check) command_opts="--strict" ;;
        restore) command_opts="--units" ;;
        report) command_opts="--pdf" ;;
        netset) command_opts="--ip --mask --gateway --web-port --name" ;;
        assign) command_opts="--start --count" ;;
    esac

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$global_opts $command_opts" -- "$cur"))
        [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
        return
    fi
    case $command in
        "")
            COMPREPLY=($(compgen -W "$commands" -- "$cur"))
            ;;
        show | upload | download | clock | passwd | station-passwd | set | get | export | \
            check | backups | restore | report | diff)
            COMPREPLY=($(compgen -W "$(_vr6200_cli_systems)" -- "$cur"))
            ;;
    esac
} &&
    complete -F _vr6200_cli vr6200-cli

# ex: filetype=sh
